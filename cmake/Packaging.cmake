# Debian packages by CPack: `dorvani` (the client, its desktop entry, icons and assets) and
# `dorvani-server` (the server and the bot, a service user, a systemd unit and its settings).
# scripts/package configures a build with DORVANI_PACKAGE=ON, installs to /usr and runs cpack.
include(GNUInstallDirs)

set(pkg_doc ${CMAKE_BINARY_DIR}/package-doc)
set(pkg_src ${PROJECT_SOURCE_DIR}/packaging)

# Debian's copyright format, from the repository's licence.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
string(REGEX REPLACE "\n $" "" licence "${licence}")
set(copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Dorvani

Files: *
Copyright: 2026 The Dorvani developers
License: Expat
 ${licence}
")

foreach(pkg dorvani dorvani-server)
  file(MAKE_DIRECTORY ${pkg_doc}/${pkg})
  file(WRITE ${pkg_doc}/${pkg}/copyright "${copyright}")
  set(PKG ${pkg})
  set(VERSION ${PROJECT_VERSION})
  configure_file(${pkg_src}/changelog.in ${pkg_doc}/${pkg}/changelog @ONLY)
  # gzip -n: no name or time inside, so the package is the same from one build to the next.
  add_custom_command(OUTPUT ${pkg_doc}/${pkg}/changelog.gz
                     COMMAND gzip -9n -c ${pkg_doc}/${pkg}/changelog > ${pkg_doc}/${pkg}/changelog.gz
                     DEPENDS ${pkg_doc}/${pkg}/changelog VERBATIM)
  list(APPEND pkg_changelogs ${pkg_doc}/${pkg}/changelog.gz)
endforeach()

# The icon, painted by the game's own art code at the sizes desktops ask for.
set(icon_dir ${CMAKE_BINARY_DIR}/package-icons)
set(icon_sizes 16 24 32 48 64 128 256 512)
add_custom_command(OUTPUT ${icon_dir}/256x256/apps/dorvani.png
                   COMMAND dorvani-icon ${icon_dir} ${icon_sizes}
                   DEPENDS dorvani-icon VERBATIM)
add_custom_target(package_files ALL DEPENDS ${icon_dir}/256x256/apps/dorvani.png ${pkg_changelogs})

# The client.
# Debian keeps games in /usr/games.
install(TARGETS dorvani RUNTIME DESTINATION games COMPONENT client)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/dorvani COMPONENT client)
install(FILES ${pkg_src}/client/dorvani.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT client)
install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT client)
install(FILES ${pkg_doc}/dorvani/copyright ${pkg_doc}/dorvani/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dorvani COMPONENT client)

# The server and the bot.
install(TARGETS dorvani-server dorvani-bot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/dorvani-server
        COMPONENT server)
install(FILES ${pkg_src}/server/server.ini DESTINATION /etc/dorvani-server COMPONENT server)
install(FILES ${pkg_src}/server/dorvani-server.service DESTINATION /lib/systemd/system COMPONENT server)
install(FILES ${pkg_doc}/dorvani-server/copyright ${pkg_doc}/dorvani-server/changelog.gz
              ${PROJECT_SOURCE_DIR}/docs/SERVER.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dorvani-server COMPONENT server)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorvani)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Dorvani developers <developers@dorvani.example>")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL client server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://dorvani.example")
# Directories and files as Debian expects them, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME dorvani)
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION games)
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "dorvani-server")
set(CPACK_COMPONENT_CLIENT_DESCRIPTION "race board game for two to six seats
Dorvani is a race board game: four tokens a seat leave their yard on a six,
travel once round a shared track and home up their own column, capturing
lone tokens on the way. Play against the computer, with several people on
one device, or online against strangers and invited buddies, from a lobby
with coins, crystals, a daily bonus and a spin wheel.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME dorvani-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    "${pkg_src}/server/postinst;${pkg_src}/server/prerm;${pkg_src}/server/postrm;${pkg_src}/server/conffiles")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "channel server of the Dorvani board game
The self-hostable server that Dorvani clients play online against: accounts,
the lobby's rewards, buddies, matching and the authoritative online match,
with a status file and a server lookup on its HTTP port. Runs as the
dorvani system user under systemd with its data in /var/lib/dorvani-server.
Also holds dorvani-bot, a headless player for tests and load runs.")

include(CPack)
