# The two Debian packages, qe-admin and qe-host, one per install component. Their Depends are
# computed by dpkg-shlibdeps from the shared libraries the binaries load, plus what is loaded at
# run time by name (Qt's SQL drivers, the CJK font, Qt's translations).
# CPack starts each line of an extended description with the blank Debian asks for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qe-host)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QE_PACKAGE_MAINTAINER}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL admin host)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The settings folder in /etc is an absolute destination, which needs the staging folder as DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries of the other package are found in the build; their package is named below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_ADMIN_PACKAGE_NAME qe-admin)
set(CPACK_DEBIAN_ADMIN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_ADMIN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql")
set(CPACK_COMPONENT_ADMIN_DESCRIPTION
  "administration tools of the cash-position account settings
qe-admin creates and upgrades the business database (SQLite or PostgreSQL),
looks after operators, their passwords and rights, imports charts of
accounts, exports the settings and shows the audit records. qe-recordset
prints, filters, sorts and converts recordset XML files.")

set(CPACK_DEBIAN_HOST_PACKAGE_NAME qe-host)
set(CPACK_DEBIAN_HOST_PACKAGE_SECTION misc)
set(CPACK_COMPONENT_HOST_DEPENDS admin)
set(CPACK_DEBIAN_HOST_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-noto-cjk")
# Without a display the window is served on an X server of the host's own through VNC.
set(CPACK_DEBIAN_HOST_PACKAGE_RECOMMENDS "xvfb, x11vnc")
set(CPACK_COMPONENT_HOST_DESCRIPTION
  "desktop program for the cash-position account settings of fund accounts
Operators maintain, per fund account set, the accounting subjects that feed
the bank cash-position report, with a switch for the available position and
one for the display: one operator edits an unverified copy, a second operator
verifies or rejects it. The screens are in Simplified Chinese.
.
The package holds the host program qe-host and the module it loads.")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/conffiles CONTENT "${QE_SETTINGS_DIR}/qe-host.ini\n")
set(CPACK_DEBIAN_HOST_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/conffiles)

include(CPack)
