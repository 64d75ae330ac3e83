# oneTBB, a benchmark-only dependency, is the peer the scheduler is measured against.
find_package(TBB REQUIRED)
engine_benchmark(JobSchedulerBench DEPS runtime_jobs TBB::tbb)
