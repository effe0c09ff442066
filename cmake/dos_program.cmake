# add_dos_program(NAME SOURCES...): links NAME.elf at offset 100h with the
# .COM linker script, checks that its code needs no coprocessor, and writes
# the loadable image NAME.COM beside it.
find_program(DOS_OBJCOPY NAMES objcopy REQUIRED)
find_program(DOS_OBJDUMP NAMES objdump REQUIRED)

set(DOS_LINKER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/dos-com.ld)
set(DOS_X87_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_no_x87.cmake)

function(add_dos_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES SUFFIX .elf LINK_DEPENDS ${DOS_LINKER_SCRIPT})
  target_link_options(${name} PRIVATE -T ${DOS_LINKER_SCRIPT} -Wl,-Map=${name}.map)
  add_custom_command(
    TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${DOS_OBJDUMP} -DPROGRAM=$<TARGET_FILE:${name}> -P
            ${DOS_X87_CHECK}
    COMMAND ${DOS_OBJCOPY} -O binary $<TARGET_FILE:${name}> ${name}.COM
    BYPRODUCTS ${name}.COM
    COMMENT "Checking ${name} for x87 instructions and writing ${name}.COM"
    VERBATIM)
endfunction()
