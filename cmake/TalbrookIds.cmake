# Reads the identifiers the type library's IDL declares, so that files made at build time take them from their
# one source:
#   talbrook_ids(<idl file>) sets TALBROOK_LIBID, TALBROOK_IID, TALBROOK_CLSID (GUIDs in braces, capitals)
#   and TALBROOK_LIBRARY_VERSION (as the library's version attribute has it, such as 8.0).
function(talbrook_ids idl)
    file(READ ${idl} text)
    # The attribute block in brackets right before a declaration.
    set(space "[ \t\r\n]")
    foreach(item "LIBID;library${space}+Talbrook" "IID;interface${space}+_Class1${space}*:"
                 "CLSID;coclass${space}+Class1")
        list(GET item 0 name)
        list(GET item 1 declaration)
        if(NOT text MATCHES "\\[([^]\\[]*)\\]${space}*${declaration}")
            message(FATAL_ERROR "${idl}: no attributes before '${declaration}'")
        endif()
        set(attributes "${CMAKE_MATCH_1}")
        if(NOT attributes MATCHES "uuid\\(${space}*([0-9A-Fa-f-]+)${space}*\\)")
            message(FATAL_ERROR "${idl}: no uuid before '${declaration}'")
        endif()
        string(TOUPPER "{${CMAKE_MATCH_1}}" guid)
        set(TALBROOK_${name} "${guid}" PARENT_SCOPE)
        if(name STREQUAL "LIBID")
            if(NOT attributes MATCHES "version\\(${space}*([0-9.]+)${space}*\\)")
                message(FATAL_ERROR "${idl}: the library has no version")
            endif()
            set(TALBROOK_LIBRARY_VERSION "${CMAKE_MATCH_1}" PARENT_SCOPE)
        endif()
    endforeach()
endfunction()
