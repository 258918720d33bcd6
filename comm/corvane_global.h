/*
 * Exports the marked symbols when CORVANE_LIBRARY is defined, as the library's own build must do,
 * and imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(CORVANE_LIBRARY)
#define CORVANE_EXPORT Q_DECL_EXPORT
#else
#define CORVANE_EXPORT Q_DECL_IMPORT
#endif
