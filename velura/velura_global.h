/*
 * Marks symbols for export while the library is built, for import elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(VELURA_LIBRARY)
#define VELURA_EXPORT Q_DECL_EXPORT
#else
#define VELURA_EXPORT Q_DECL_IMPORT
#endif
