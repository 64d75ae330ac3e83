# The configure's own checks, each run on a small fixture in a cmake of its own (a check that
# fails stops its cmake): a patch whose hunk's text is missing or found twice is refused, one that
# fits applies, and libraries linked in a circle are named.
#
#   cmake -D WORK=<folder> -D GENERATOR=<generator> -P RunConfigureChecks.cmake

set(here "${CMAKE_CURRENT_LIST_DIR}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures 0)

# Runs the command; it must succeed (or fail) and print the pattern, white space folded as the
# messages are wrapped.
function(expect name outcome pattern)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \t\r\n]+" " " folded "${output}")
  set(right_outcome FALSE)
  if((outcome STREQUAL "succeeds" AND status EQUAL 0) OR (outcome STREQUAL "fails" AND NOT status EQUAL 0))
    set(right_outcome TRUE)
  endif()
  if(right_outcome AND folded MATCHES "${pattern}")
    message(STATUS "${name}: as expected")
  else()
    message(STATUS "${name}: expected it to ${outcome} printing \"${pattern}\"; it exited ${status}:\n${output}")
    math(EXPR count "${failures} + 1")
    set(failures ${count} PARENT_SCOPE)
  endif()
endfunction()

function(apply_patch name outcome pattern)
  expect("${name}" ${outcome} "${pattern}" "${CMAKE_COMMAND}" -D "PATCH=${here}/CheckedPatch/${name}.patch"
         -D "SOURCE=${here}/CheckedPatch/source" -D "OUT=${WORK}/${name}" -P "${here}/CheckedPatch/ApplyPatch.cmake")
  set(failures ${failures} PARENT_SCOPE)
endfunction()

apply_patch(missing fails "missing.patch, line 3: the text this hunk changes is missing from notes.txt")
apply_patch(twice fails "twice.patch, line 3: the text this hunk changes is found twice in notes.txt")
apply_patch(applies succeeds "")
file(READ "${here}/CheckedPatch/source/notes.txt" original)
string(REPLACE "a line to change" "a changed line" expected "${original}")
if(EXISTS "${WORK}/applies/notes.txt")
  file(READ "${WORK}/applies/notes.txt" applied)
endif()
if(NOT applied STREQUAL expected)
  message(STATUS "applies: the patched file is not the source with its second line changed:\n${applied}")
  math(EXPR failures "${failures} + 1")
endif()
if(EXISTS "${WORK}/missing/notes.txt" OR EXISTS "${WORK}/twice/notes.txt")
  message(STATUS "a refused patch wrote its file")
  math(EXPR failures "${failures} + 1")
endif()

foreach(circle OFF ON)
  set(outcome succeeds)
  set(pattern "Generating done")
  if(circle)
    set(outcome fails)
    set(pattern "circle: fixture_(top|middle|bottom) -> fixture_(top|middle|bottom) -> fixture_(top|middle|bottom) -> fixture_(top|middle|bottom)\\.")
  endif()
  expect("libraries, circle ${circle}" ${outcome} "${pattern}" "${CMAKE_COMMAND}" -G "${GENERATOR}" -S "${here}/LibraryCycles"
         -B "${WORK}/cycles-${circle}" -D CIRCLE=${circle})
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the configure's checks did not do what they should")
endif()
