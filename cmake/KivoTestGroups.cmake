# Run after a GoogleTest program is built (kivo_gtest_groups in KivoTargets.cmake): lists
# its cases and writes the CTest file that registers them in groups, one process a group.
# A suite larger than GROUP_SIZE cases runs in shares of at most GROUP_SIZE, named
# "Suite#1", "Suite#2" and so on. Smaller suites that follow each other are packed into
# groups of up to GROUP_SIZE cases, named "SuiteA+SuiteB": a process of a sanitized
# program takes a few tenths of a second to start and end, as long as many a suite
# takes to run. Either way ctest -R Suite finds the group, and its output names each
# case that failed.
#
# Each group runs through RUNNER (tests/run-test-group and what runs it), which names a
# case that crashes with its signal, runs the cases after it in a new process and ends
# with every failure of the group.
#
# Inputs (-D): PROGRAM, OUT, GROUP_SIZE, RUNNER, LABELS, ENVIRONMENT and UNTHREADED (lists
# joined by "|"), and COST: the cost ctest is told of each group (0 or none: ctest's own).
# The suites UNTHREADED names run in groups of their own that lack the label "threaded":
# their cases start the machine's thread only as every other group does, so the
# ThreadSanitizer run, which picks that label, learns nothing more from them.
cmake_policy(SET CMP0007 NEW)
cmake_policy(SET CMP0057 NEW)
# ThreadSanitizer of this toolchain needs the address-space layout that setarch -R gives.
find_program(SETARCH setarch)
set(launcher)
if(SETARCH)
  execute_process(COMMAND uname -m OUTPUT_VARIABLE machine OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(launcher ${SETARCH} ${machine} -R)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${launcher} ${PROGRAM} --gtest_list_tests
                OUTPUT_VARIABLE listed RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listed}")
endif()

string(REPLACE "|" ";" labels "${LABELS}")
string(REPLACE "|" ";" unthreaded "${UNTHREADED}")
set(unthreaded_labels ${labels})
list(REMOVE_ITEM unthreaded_labels threaded)
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
string(REPLACE "|" "]==] [==[" runner "${RUNNER}")
set(content "# Written by the build from ${PROGRAM} --gtest_list_tests.\n")

# Appends the ctest registration of the group `name` that runs the cases `filter` picks.
# A third argument names the group's suite: one UNTHREADED names gets no "threaded" label.
function(register_group name filter)
  set(group_labels ${labels})
  if(ARGC GREATER 2 AND "${ARGV2}" IN_LIST unthreaded)
    set(group_labels ${unthreaded_labels})
  endif()
  string(APPEND content "add_test([==[${name}]==] [==[${runner}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n")
  # A group of up to GROUP_SIZE cases may take 900 s, the --timeout scripts/test gives
  # ctest.
  string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT 900 LABELS [==[${group_labels}]==]")
  if(environment)
    string(APPEND content " ENVIRONMENT [==[${environment}]==]")
  endif()
  if(COST)
    string(APPEND content " COST ${COST}")
  endif()
  string(APPEND content ")\n")
  set(content "${content}" PARENT_SCOPE)
endfunction()

# Appends the group of `cases` (names without their suite) of `suite`, part `part`
# of `parts`.
function(add_group suite cases part parts)
  if(parts EQUAL 1)
    register_group("${suite}" "${suite}.*" "${suite}")
  else()
    list(TRANSFORM cases PREPEND "${suite}.")
    list(JOIN cases ":" filter)
    register_group("${suite}#${part}" "${filter}" "${suite}")
  endif()
  set(content "${content}" PARENT_SCOPE)
endfunction()

# The small suites waiting to be registered as one group, and their cases' count.
set(packed_suites "")
set(packed_count 0)

# Registers the small suites packed so far as one group.
function(add_packed)
  if(packed_suites STREQUAL "")
    return()
  endif()
  list(JOIN packed_suites "+" name)
  list(TRANSFORM packed_suites APPEND ".*" OUTPUT_VARIABLE filters)
  list(JOIN filters ":" filter)
  register_group("${name}" "${filter}")
  set(content "${content}" PARENT_SCOPE)
  set(packed_suites "" PARENT_SCOPE)
  set(packed_count 0 PARENT_SCOPE)
endfunction()

function(add_suite suite cases)
  list(LENGTH cases count)
  if(count EQUAL 0)
    return()
  endif()
  if(suite IN_LIST unthreaded)
    # Never packed with a threaded suite.
    add_packed()
    set(packed_suites "" PARENT_SCOPE)
    set(packed_count 0 PARENT_SCOPE)
  endif()
  if(count LESS GROUP_SIZE AND NOT suite IN_LIST unthreaded)
    math(EXPR together "${packed_count} + ${count}")
    if(together GREATER GROUP_SIZE)
      add_packed()
      set(together ${count})
    endif()
    list(APPEND packed_suites "${suite}")
    set(packed_suites "${packed_suites}" PARENT_SCOPE)
    set(packed_count ${together} PARENT_SCOPE)
    set(content "${content}" PARENT_SCOPE)
    return()
  endif()
  math(EXPR parts "(${count} + ${GROUP_SIZE} - 1) / ${GROUP_SIZE}")
  foreach(part RANGE 1 ${parts})
    math(EXPR first "(${part} - 1) * ${GROUP_SIZE}")
    list(SUBLIST cases ${first} ${GROUP_SIZE} share)
    add_group("${suite}" "${share}" ${part} ${parts})
  endforeach()
  set(content "${content}" PARENT_SCOPE)
endfunction()

# The listing: "Suite." lines, then "  Case" lines; parameterised ones end in a comment.
string(REPLACE ";" "," listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(suite "")
set(cases "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    add_suite("${suite}" "${cases}")
    set(suite "${CMAKE_MATCH_1}")
    set(cases "")
  elseif(line MATCHES "^  ([^ ]+)")
    list(APPEND cases "${CMAKE_MATCH_1}")
  endif()
endforeach()
add_suite("${suite}" "${cases}")
add_packed()
file(WRITE "${OUT}" "${content}")
