# A program's desktop entry, written at install time when the prefix is known
# ("cmake --install --prefix" may choose another than the configured one):
# Exec names the program by its absolute path, so that the entry opens it
# from a prefix that is not on PATH, and Icon names the installed icon by its
# absolute path, so that it shows from any prefix.
#
#   qlm_install_desktop_entry(TEMPLATE file.desktop.in ICON file.svg NAME name PROGRAM path-below-prefix)
function(qlm_install_desktop_entry)
    cmake_parse_arguments(arg "" "TEMPLATE;ICON;NAME;PROGRAM" "" ${ARGN})
    include(GNUInstallDirs)
    set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${arg_ICON} DESTINATION ${icon_dir} RENAME ${arg_NAME}.svg)
    install(CODE "
        set(QLM_ENTRY_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/${arg_TEMPLATE}\")
        set(QLM_ENTRY_OUTPUT \"${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.desktop\")
        set(QLM_ENTRY_PROGRAM \"${arg_PROGRAM}\")
        set(QLM_ENTRY_ICON \"${icon_dir}/${arg_NAME}.svg\")
        set(QLM_ENTRY_DESTINATION \"${CMAKE_INSTALL_DATADIR}/applications\")
        include(\"${CMAKE_SOURCE_DIR}/cmake/WriteDesktopEntry.cmake\")
    ")
endfunction()
