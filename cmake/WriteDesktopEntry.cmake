# Run by "cmake --install" (see DesktopEntry.cmake): fills the template's
# @EXEC@ and @ICON@ with absolute paths under the install prefix and installs
# the entry. The program's path is quoted as an Exec argument: inside the
# quotes a backslash, a double quote, "$" and "`" take a backslash, and the
# entry's own string escaping then doubles every backslash; "%" is "%%".
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(quoted "${prefix}/${QLM_ENTRY_PROGRAM}")
set(bs "\\")
string(REPLACE "${bs}" "${bs}${bs}" quoted "${quoted}")
string(REPLACE "\"" "${bs}\"" quoted "${quoted}")
string(REPLACE "$" "${bs}$" quoted "${quoted}")
string(REPLACE "`" "${bs}`" quoted "${quoted}")
string(REPLACE "${bs}" "${bs}${bs}" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(EXEC "\"${quoted}\"")
set(ICON "${prefix}/${QLM_ENTRY_ICON}")
string(REPLACE "${bs}" "${bs}${bs}" ICON "${ICON}")
configure_file("${QLM_ENTRY_TEMPLATE}" "${QLM_ENTRY_OUTPUT}" @ONLY)
file(INSTALL "${QLM_ENTRY_OUTPUT}" DESTINATION "${prefix}/${QLM_ENTRY_DESTINATION}")
