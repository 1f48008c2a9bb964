/* Debian's Qt source leaves out Wacom's wintab headers; Wine's LGPL ones
 * (libwine-dev) declare the same interface, but expect what Wine's own
 * windows.h defines first. */
#include <windows.h>
#ifndef DECL_WINELIB_TYPE_AW
#ifdef UNICODE
#define DECL_WINELIB_TYPE_AW(type) typedef type##W type;
#else
#define DECL_WINELIB_TYPE_AW(type) typedef type##A type;
#endif
#endif
