# Build-time step: writes OUTPUT from the template INPUT, filling in @TALBROOK_LIBID@, @TALBROOK_IID@,
# @TALBROOK_CLSID@ and @TALBROOK_LIBRARY_VERSION@ from the IDL file IDL and @VESTREL_VERSION_FIXED_DOTS@,
# @VESTREL_VERSION_TEXT@ from the arguments of the same names, and @CURRENT_PROGRAM_SETTINGS@ from the
# manifest part every program of the project shares (CurrentProgram.manifest.xml).
#   cmake -DIDL=<idl> -DINPUT=<template> -DOUTPUT=<file> -DVESTREL_VERSION_FIXED_DOTS=<a.b.c.d>
#         -DVESTREL_VERSION_TEXT=<text> -P FromIdl.cmake
include(${CMAKE_CURRENT_LIST_DIR}/TalbrookIds.cmake)
talbrook_ids(${IDL})
file(READ ${CMAKE_CURRENT_LIST_DIR}/CurrentProgram.manifest.xml CURRENT_PROGRAM_SETTINGS)
configure_file(${INPUT} ${OUTPUT} @ONLY)
