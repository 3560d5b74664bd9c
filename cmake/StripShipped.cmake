# Lays out one shipped binary without its symbols: the symbols go to a file of their own, kept for the
# maintainer (a debugger finds them through the link the binary keeps to that file), and are not shipped.
#   cmake -DOBJCOPY=<objcopy> -DSTRIP=<strip> -DIN=<binary as linked> -DOUT=<binary shipped>
#         -DSYMBOLS=<folder of the symbols files> -P StripShipped.cmake
get_filename_component(name ${OUT} NAME)
set(symbols ${SYMBOLS}/${name}.debug)
file(MAKE_DIRECTORY ${SYMBOLS})
get_filename_component(out_dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
set(partial ${OUT}.partial)
file(COPY_FILE ${IN} ${partial})
foreach(step "${OBJCOPY};--only-keep-debug;${IN};${symbols}" "${STRIP};--strip-all;${partial}"
             "${OBJCOPY};--add-gnu-debuglink=${symbols};${partial}")
    execute_process(COMMAND ${step} RESULT_VARIABLE failed)
    if(failed)
        file(REMOVE ${partial})
        message(FATAL_ERROR "stripping ${IN} failed: ${step}")
    endif()
endforeach()
file(RENAME ${partial} ${OUT})
