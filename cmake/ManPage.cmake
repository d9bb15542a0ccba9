# kalvo_man_page(PROGRAM SOURCE COMPONENT): PROGRAM's manual page, written in
# scdoc in SOURCE, turned into roff and compressed at build time, installed in
# section 1 with the program's COMPONENT.
find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)
include(GNUInstallDirs)

function(kalvo_man_page program source component)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${SCDOC} < ${CMAKE_CURRENT_SOURCE_DIR}/${source} > ${page}
        COMMAND ${GZIP} -9nf ${page}
        DEPENDS ${source}
        COMMENT "Writing the manual page ${program}(1)")
    add_custom_target(${program}-man-page ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()
