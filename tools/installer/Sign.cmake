# Authenticode signing of what the package ships, with osslsigncode, when a certificate is given:
#   VESTREL_SIGN_PFX        the code-signing certificate with its private key (a PKCS#12 file)
#   VESTREL_SIGN_PASSWORD   its password
#   VESTREL_SIGN_TIMESTAMP  (optional) the address of an RFC 3161 time-stamping server, so that the signatures
#                           stay valid after the certificate expires
# Without VESTREL_SIGN_PFX nothing is signed.
#
# Included, it gives sign_binary(); run as a script (makensis's !uninstfinalize runs it on the uninstaller it
# has just made), it signs SIGN_IN and copies the signed file to SIGN_COPY_TO:
#   cmake -DSIGN_IN=<file> -DSIGN_COPY_TO=<file> -P Sign.cmake

# True in the variable named out when a certificate is given; fails when it is given without its password.
function(signing_configured out)
    if("$ENV{VESTREL_SIGN_PFX}" STREQUAL "")
        set(${out} FALSE PARENT_SCOPE)
        return()
    endif()
    if(NOT EXISTS "$ENV{VESTREL_SIGN_PFX}")
        message(FATAL_ERROR "VESTREL_SIGN_PFX names no file: $ENV{VESTREL_SIGN_PFX}")
    endif()
    if(NOT DEFINED ENV{VESTREL_SIGN_PASSWORD})
        message(FATAL_ERROR "VESTREL_SIGN_PFX is given without VESTREL_SIGN_PASSWORD")
    endif()
    set(${out} TRUE PARENT_SCOPE)
endfunction()

# Signs the binary in place (SHA-256), when a certificate is given.
function(sign_binary file)
    signing_configured(configured)
    if(NOT configured)
        return()
    endif()
    find_program(OSSLSIGNCODE osslsigncode)
    if(NOT OSSLSIGNCODE)
        message(FATAL_ERROR "osslsigncode is missing: bash scripts/setup installs it (Debian package osslsigncode)")
    endif()
    set(timestamp)
    if(NOT "$ENV{VESTREL_SIGN_TIMESTAMP}" STREQUAL "")
        set(timestamp -ts "$ENV{VESTREL_SIGN_TIMESTAMP}")
    endif()
    get_filename_component(name ${file} NAME)
    file(REMOVE ${file}.signed)
    execute_process(COMMAND ${OSSLSIGNCODE} sign -pkcs12 "$ENV{VESTREL_SIGN_PFX}" -pass "$ENV{VESTREL_SIGN_PASSWORD}"
                            -h sha256 -n "Vestrel" ${timestamp} -in ${file} -out ${file}.signed
                    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(failed)
        file(REMOVE ${file}.signed)
        message(FATAL_ERROR "signing ${name} failed:\n${output}")
    endif()
    file(RENAME ${file}.signed ${file})
endfunction()

if(DEFINED SIGN_IN)
    sign_binary(${SIGN_IN})
    file(COPY_FILE ${SIGN_IN} ${SIGN_COPY_TO})
endif()
