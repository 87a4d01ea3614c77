# QScintilla ships no CMake config or .pc file on Debian.
get_target_property(_reel_qmake Qt6::qmake IMPORTED_LOCATION)
find_path(QSCINTILLA_INCLUDE_DIR NAMES Qsci/qsciscintilla.h
  HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS} /usr/include/x86_64-linux-gnu/qt6
  PATH_SUFFIXES qt6)
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6
  HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBS})
if(QSCINTILLA_INCLUDE_DIR AND QSCINTILLA_LIBRARY AND NOT TARGET QScintilla::QScintilla)
  add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
  set_target_properties(QScintilla::QScintilla PROPERTIES
    IMPORTED_LOCATION "${QSCINTILLA_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${QSCINTILLA_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "Qt6::Widgets;Qt6::PrintSupport")
endif()
