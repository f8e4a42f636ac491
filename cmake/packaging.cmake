# Installation (GNU layout) and the packages made from it: a .deb from the Linux build, a .zip of
# the Windows programs from the cross-build.
include(GNUInstallDirs)

# Installing and packaging take the programs as built; they never build the tests or benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(TESSARO_VERSION 1.0.0)
set(TESSARO_WINDOWS_PROGRAMS Launcher VelloraQuint bookpack xmlcheck)

if(WIN32)
  # The zip holds the programs side by side, the interface library in the folder the viewer loads
  # it from.
  install(TARGETS ${TESSARO_WINDOWS_PROGRAMS} RUNTIME DESTINATION .)
  install(TARGETS VRInterface LIBRARY DESTINATION VelloraQuintSystem)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  install(TARGETS bookpack xmlcheck Launcher VelloraQuint RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES tools/bookpack/bookpack.1 tools/xmlcheck/xmlcheck.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # The Windows programs, from a cross-build of the same sources; bookpack makes Windows books with
  # them (--stub windows).
  set(TESSARO_WINDOWS_BUILD_DIR "${PROJECT_SOURCE_DIR}/build/mingw" CACHE PATH
      "Build folder of the mingw preset, whose programs are installed in share/tessaro/windows")
  set(windows_dir ${CMAKE_INSTALL_DATADIR}/tessaro/windows)
  set(win ${TESSARO_WINDOWS_BUILD_DIR})
  install(PROGRAMS ${win}/launcher/Launcher.exe ${win}/viewer/VelloraQuint.exe ${win}/tools/bookpack/bookpack.exe
                   ${win}/tools/xmlcheck/xmlcheck.exe
          DESTINATION ${windows_dir} OPTIONAL)
  install(PROGRAMS ${win}/interface-library/VelloraQuintSystem/VRInterface.dll
          DESTINATION ${windows_dir}/VelloraQuintSystem OPTIONAL)
  # Stripped like the .zip's (every Windows book carries a copy of Launcher.exe), when installing
  # stripped and the cross tools are there.
  find_program(TESSARO_MINGW_STRIP x86_64-w64-mingw32-strip)
  if(TESSARO_MINGW_STRIP)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        file(GLOB_RECURSE programs \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${windows_dir}/*.exe\"
                                   \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${windows_dir}/*.dll\")
        foreach(program IN LISTS programs)
          execute_process(COMMAND \"${TESSARO_MINGW_STRIP}\" \"\${program}\")
        endforeach()
      endif()")
  endif()

  # The Flash runtime Linux books play their Flash pages with (scripts/setup fetches it); the
  # launcher finds it in share/tessaro/ruffle beside its bin/ folder.
  set(TESSARO_FLASH_RUNTIME_DIR /usr/local/share/tessaro/ruffle CACHE PATH
      "Folder holding the Flash runtime (ruffle.js) to install with the programs")
  if(EXISTS ${TESSARO_FLASH_RUNTIME_DIR}/ruffle.js)
    install(DIRECTORY ${TESSARO_FLASH_RUNTIME_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaro/ruffle
            PATTERN "*.map" EXCLUDE)
  else()
    message(STATUS "No Flash runtime in ${TESSARO_FLASH_RUNTIME_DIR}: the installation goes without one")
  endif()

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION text)
  # The dependencies are the libraries the programs link, as dpkg-shlibdeps finds them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # libcurl is loaded only when a document names an address, so dpkg-shlibdeps can't see it.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

set(CPACK_PACKAGE_NAME tessaro)
set(CPACK_PACKAGE_VERSION ${TESSARO_VERSION})
set(CPACK_PACKAGE_VENDOR "Tessaro")
set(CPACK_PACKAGE_CONTACT "Tessaro developers <tessaro@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Electronic books shipped as self-extracting programs: launcher, viewer, bookpack")
set(CPACK_PACKAGE_DESCRIPTION
    "Tools for making and reading electronic books: bookpack packs a book folder into a package or a self-extracting book (Linux and Windows), Launcher unpacks and opens such a book, VelloraQuint is the book viewer, xmlcheck checks XML documents against their DTD.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
include(CPack)
