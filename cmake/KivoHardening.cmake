# Release builds carry the hardening Debian's own packages carry: the flags that
# dpkg-buildflags gives with every hardening feature asked for (hardening=+all), such
# as fortified library calls, the stack protector and BIND_NOW. Its optimisation,
# debug information and path mapping are left out: the build type sets those. Where
# dpkg-buildflags is missing, the flags Debian 12's gives are used.
option(KIVO_HARDENING "Build Release with Debian's hardening flags" ON)

function(kivo_debian_build_flags variable out)
  set(flags "")
  if(KIVO_DPKG_BUILDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${KIVO_DPKG_BUILDFLAGS} --get ${variable}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
      set(flags "")
    endif()
  endif()
  if(flags STREQUAL "")
    set(fallback_CPPFLAGS "-Wdate-time -D_FORTIFY_SOURCE=2")
    set(fallback_CXXFLAGS "-fstack-protector-strong -Wformat -Werror=format-security")
    set(fallback_LDFLAGS "-Wl,-z,relro -Wl,-z,now")
    set(flags "${fallback_${variable}}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-g|^-O|prefix-map=")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

macro(kivo_use_hardening)
  if(KIVO_HARDENING AND CMAKE_BUILD_TYPE STREQUAL "Release" AND KIVO_SANITIZE STREQUAL "" AND NOT KIVO_FUZZ)
    find_program(KIVO_DPKG_BUILDFLAGS dpkg-buildflags)
    kivo_debian_build_flags(CPPFLAGS kivo_cppflags)
    kivo_debian_build_flags(CXXFLAGS kivo_cxxflags)
    kivo_debian_build_flags(LDFLAGS kivo_ldflags)
    add_compile_options(${kivo_cppflags} ${kivo_cxxflags})
    add_link_options(${kivo_ldflags})
    string(JOIN " " kivo_hardening_flags ${kivo_cppflags} ${kivo_cxxflags} ${kivo_ldflags})
    message(STATUS "Hardening: ${kivo_hardening_flags}")
  endif()
endmacro()
