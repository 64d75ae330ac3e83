# Compiles one scene description into a bundle folder for the tests, once per build, and keeps the
# compiler's exit code and output beside it for the tests to check (a failed compile fails the
# tests that play the bundle, with the compiler's words, as when each test compiled it itself):
#
#   cmake -D COMPILER=<scenecompiler> -D DESCRIPTION=<file> -D BUNDLE=<folder> -P CompileTestBundle.cmake
#
# writes <folder>/Data and <folder>.result (the exit code on the first line, then the output).

file(REMOVE_RECURSE "${BUNDLE}")
execute_process(COMMAND "${COMPILER}" "${DESCRIPTION}" "${BUNDLE}/Data"
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
file(WRITE "${BUNDLE}.result.new" "${status}\n${output}")
file(RENAME "${BUNDLE}.result.new" "${BUNDLE}.result")
