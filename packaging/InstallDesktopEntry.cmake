# Installs the menu entry (run by `cmake --install`). The desktop drops an entry whose
# program it cannot find, so its Exec names the program by name only where the
# prefix's bin folder is one that every session's PATH holds (/usr/bin, /bin,
# /usr/local/bin), and by its full path everywhere else, quoted and escaped as the
# Exec key wants it.
# Variables: entry_source (the entry to install), bin_dir and applications_dir (as
# install(TARGETS) takes them), staging_dir (a folder of the build for the entry made).

if(IS_ABSOLUTE "${bin_dir}")
  cmake_path(SET bin NORMALIZE "${bin_dir}")
else()
  cmake_path(SET bin NORMALIZE "${CMAKE_INSTALL_PREFIX}/${bin_dir}")
endif()
string(REGEX REPLACE "(.)/$" "\\1" bin "${bin}")
file(READ "${entry_source}" entry)
if(NOT bin MATCHES "^(/usr/bin|/bin|/usr/local/bin)$")
  set(program "${bin}/kivo-basic")
  string(REPLACE "%" "%%" argument "${program}")
  if(program MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    # Inside quotes a backslash escapes '"', '`', '$' and '\'; the value is a string of
    # the entry file too, so each of those backslashes is written twice.
    string(REPLACE "\\" "\\\\\\\\" argument "${argument}")
    string(REPLACE "\"" "\\\\\"" argument "${argument}")
    string(REPLACE "`" "\\\\`" argument "${argument}")
    string(REPLACE "$" "\\\\$" argument "${argument}")
    string(REPLACE "\n" "\\n" argument "${argument}")
    set(argument "\"${argument}\"")
  endif()
  set(entry_read "${entry}")
  string(REPLACE "\nExec=kivo-basic " "\nExec=${argument} " entry "${entry}")
  # An entry edited so that the line is no longer found would install a dead menu entry.
  if(entry STREQUAL entry_read)
    message(FATAL_ERROR "${entry_source} has no line 'Exec=kivo-basic ' to give the full path")
  endif()
endif()
if(IS_ABSOLUTE "${applications_dir}")
  set(applications "${applications_dir}")
else()
  set(applications "${CMAKE_INSTALL_PREFIX}/${applications_dir}")
endif()
file(WRITE "${staging_dir}/kivo-basic.desktop" "${entry}")
file(INSTALL "${staging_dir}/kivo-basic.desktop" DESTINATION "${applications}")
