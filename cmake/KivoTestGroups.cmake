# Run after a GoogleTest program is built (kivo_gtest_groups in KivoTargets.cmake): lists
# its cases and writes the CTest file that registers them in groups, one process a group.
# A group is one test suite, or a share of at most GROUP_SIZE of its cases when the
# suite is larger, named after the suite ("Suite", or "Suite#2" for its second share),
# so that ctest -R Suite finds it and its output names each case that failed.
#
# Each group runs through RUNNER (tests/run-test-group and what runs it), which names a
# case that crashes with its signal, runs the cases after it in a new process and ends
# with every failure of the group.
#
# Inputs (-D): PROGRAM, OUT, GROUP_SIZE, RUNNER, LABELS and ENVIRONMENT (lists joined by "|").
cmake_policy(SET CMP0007 NEW)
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
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
string(REPLACE "|" "]==] [==[" runner "${RUNNER}")
set(content "# Written by the build from ${PROGRAM} --gtest_list_tests.\n")

# Appends the group of `cases` (names without their suite) of `suite`, part `part`
# of `parts`.
function(add_group suite cases part parts)
  if(parts EQUAL 1)
    set(name "${suite}")
    set(filter "${suite}.*")
  else()
    set(name "${suite}#${part}")
    list(TRANSFORM cases PREPEND "${suite}.")
    list(JOIN cases ":" filter)
  endif()
  string(APPEND content "add_test([==[${name}]==] [==[${runner}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n")
  # A group of up to GROUP_SIZE cases may take 900 s, where a case alone was held to
  # ctest's --timeout (300 s in scripts/test).
  string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT 900 LABELS [==[${labels}]==]")
  if(environment)
    string(APPEND content " ENVIRONMENT [==[${environment}]==]")
  endif()
  string(APPEND content ")\n")
  set(content "${content}" PARENT_SCOPE)
endfunction()

function(add_suite suite cases)
  list(LENGTH cases count)
  if(count EQUAL 0)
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
file(WRITE "${OUT}" "${content}")
