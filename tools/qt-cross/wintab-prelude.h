/* Debian's Qt source leaves out Wacom's wintab headers; Wine's LGPL ones
 * (libwine-dev) declare the same interface, but expect what Wine's own
 * windows.h defines first, and lack the calling convention macro Wacom's
 * give and Qt's function pointer types use. */
#include <windows.h>
#ifndef API
#define API WINAPI
#endif
#ifndef DECL_WINELIB_TYPE_AW
#ifdef UNICODE
#define DECL_WINELIB_TYPE_AW(type) typedef type##W type;
#else
#define DECL_WINELIB_TYPE_AW(type) typedef type##A type;
#endif
#endif
