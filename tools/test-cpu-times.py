#!/usr/bin/env python3
"""Runs a build folder's CTest entries (those whose names match a pattern, or all), each as CTest
would (its command, working folder and environment), several at once, and prints each entry's CPU
seconds (user + system, with every program it waited for) beside its wall seconds, the largest
first, and the sums. CPU seconds mean the same on a busy machine as on an idle one: their sum over
the cores a run has bounds the wall time of the whole test run from below, and an entry that spends
much more wall than CPU time waits on something. Run it under the sanitizers' options as
scripts/test.sh sets them.

    tools/test-cpu-times.py [build folder (default build/test)] [parallel entries (default 4)] [name regex]
"""
import json
import os
import re
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor


def entries(build, pattern):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    for test in json.loads(listing)["tests"]:
        if not re.search(pattern, test["name"]) or "command" not in test:
            continue
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        environment = dict(os.environ)
        for assignment in properties.get("ENVIRONMENT", []):
            name, _, value = assignment.partition("=")
            environment[name] = value
        yield test["name"], test["command"], properties.get("WORKING_DIRECTORY", build), environment


def run(entry):
    name, command, folder, environment = entry
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=folder, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_utime + usage.ru_stime, time.monotonic() - start, process.returncode, name


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/test"
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    pattern = sys.argv[3] if len(sys.argv) > 3 else "."
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        results = sorted(pool.map(run, entries(build, pattern)), reverse=True)
    with open(os.path.join(build, "test-cpu-times.log"), "w") as log:
        for cpu, wall, status, name in results:
            log.write(f"{cpu:.1f}\t{wall:.1f}\t{status}\t{name}\n")
    for cpu, wall, status, name in results[:40]:
        print(f"{cpu:7.1f} s CPU {wall:7.1f} s wall  {'ok' if status == 0 else 'status ' + str(status)}  {name}")
    print(f"{len(results)} entries: {sum(r[0] for r in results):.0f} s CPU, {sum(r[1] for r in results):.0f} s wall summed;"
          f" {sum(1 for r in results if r[2] != 0)} not passed (status other than 0)")


if __name__ == "__main__":
    main()
