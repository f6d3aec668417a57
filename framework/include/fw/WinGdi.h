// Rectangles, colours, bitmaps and device contexts, with the Win32 names, values and layouts.
//
// Bitmaps hold real pixels in memory: 32 bits a pixel, 0xXXRRGGBB in native byte order (the
// top byte unused: drawing may set it), top row first. A bitmap, brush or font belongs to whoever created it until
// DeleteObject; handles of deleted objects are stale and refused. One object is used by one thread at a time.
#pragma once

#include <cstdint>

#include "fw/Export.h"
#include "fw/Win32Types.h"

// Handles of a device context and of a drawing object (bitmap, brush or font); null is none.
///@{
typedef struct HDC__* HDC;
typedef struct HGDIOBJ__* HGDIOBJ;
///@}
// A drawing object of each kind: the same handle type, told apart by the object.
///@{
typedef HGDIOBJ HBITMAP;
typedef HGDIOBJ HBRUSH;
typedef HGDIOBJ HFONT;
///@}

// A rectangle by its edges, in pixels (see the rectangle helpers below for which edges are
// inside), and pointers to one.
///@{
typedef struct tagRECT {
    // The edges: left, top, right, bottom.
    ///@{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
    ///@}
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;
///@}

// A point, in pixels, and pointers to one.
///@{
typedef struct tagPOINT {
    // Its coordinates, across and down.
    ///@{
    LONG x;
    LONG y;
    ///@}
} POINT, *PPOINT, *LPPOINT;
///@}

// A width and a height, in pixels, and pointers to one.
///@{
typedef struct tagSIZE {
    // The width and the height.
    ///@{
    LONG cx;
    LONG cy;
    ///@}
} SIZE, *PSIZE, *LPSIZE;
///@}

// A COLORREF from its red, green and blue parts (0 to 255 each), and the parts of one.
///@{
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)((rgb)&0xff))
#define GetGValue(rgb) ((BYTE)(((rgb) >> 8) & 0xff))
#define GetBValue(rgb) ((BYTE)(((rgb) >> 16) & 0xff))
///@}
// The colours that mean no colour and the control's default colour.
///@{
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;
///@}

// The longest face name, its terminating zero included.
constexpr int LF_FACESIZE = 32;
// A font's description, and pointers to one.
///@{
typedef struct tagLOGFONTA {
    // Height (negative: the character height, positive: the cell height, 0: the default), width
    // (0: to suit the height), angles in tenths of a degree, weight (FW_), italic, underline and
    // strike-out switches, character set, precisions, quality, pitch and family, and the face name
    // (GBK, zero-terminated; empty: the default font).
    ///@{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
    ///@}
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;
typedef LOGFONTA LOGFONT;
typedef LPLOGFONTA LPLOGFONT;
///@}
// Font weights: normal and bold.
///@{
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
///@}
// The character set of Simplified Chinese (GBK) text.
constexpr BYTE GB2312_CHARSET = 134;

// Rectangle helpers of the platform. Rectangles include their left and top edges and
// exclude their right and bottom ones; one with no area is empty.
// Each sets, tests or changes its rectangles as its name says; a null rectangle gives 0.
///@{
QZFW_API BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
QZFW_API BOOL SetRectEmpty(LPRECT rect);
QZFW_API BOOL IsRectEmpty(const RECT* rect);
QZFW_API BOOL PtInRect(const RECT* rect, POINT point);
QZFW_API BOOL EqualRect(const RECT* a, const RECT* b);
QZFW_API BOOL OffsetRect(LPRECT rect, int dx, int dy);
QZFW_API BOOL InflateRect(LPRECT rect, int dx, int dy);
///@}
// Both answer nonzero when the result is not empty; an empty result is all zeros.
///@{
QZFW_API BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b);
QZFW_API BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b);
///@}
// A bitmap of `width` x `height` pixels. Only 32 bits a pixel and one plane are made;
// `bits`, when given, holds the pixels row by row, top row first. Null on a bad size.
QZFW_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Frees a bitmap, brush or font. 0 for a stale handle.
QZFW_API BOOL DeleteObject(HGDIOBJ object);
// A brush of one colour, owned by the caller until DeleteObject.
QZFW_API HBRUSH CreateSolidBrush(COLORREF colour);
// A font, owned by the caller until DeleteObject; null for a null description.
QZFW_API HFONT CreateFontIndirectA(const LOGFONTA* font);

// What GetObjectA tells of a bitmap, and pointers to one.
///@{
typedef struct tagBITMAP {
    // Its type (0), width and height in pixels, bytes a row, planes (1), bits a pixel (32) and
    // its pixels.
    ///@{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
    ///@}
} BITMAP, *PBITMAP, *LPBITMAP;
///@}
// Describes a bitmap (`bmBits` points at its pixels, which stay the bitmap's) or a font
// (a LOGFONTA). Answers the bytes written, 0 for a stale handle or a buffer too small.
QZFW_API int GetObjectA(HGDIOBJ object, int size, void* buffer);

// Device contexts: memory ones only. CreateCompatibleDC gives a context with no bitmap;
// drawing goes to the bitmap selected into it (and does nothing without one). Text is GBK,
// drawn with the selected font (the default: "WenQuanYi Zen Hei", 12 pixels) in the text
// colour, on the background colour when the background mode is OPAQUE. The context is the
// caller's until DeleteDC; the objects selected into it stay their owners'.
// Background modes: text drawn on its cells as they are, or on the background colour.
///@{
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
///@}
// Make a memory context, and free one (0 for a stale context).
///@{
QZFW_API HDC CreateCompatibleDC(HDC model);
QZFW_API BOOL DeleteDC(HDC dc);
///@}
// Selects a bitmap, font or brush; answers the one of its kind selected before (null for
// none), or null for a stale context or object.
QZFW_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The object of that kind (OBJ_) selected into the context; null for none or a stale context.
QZFW_API HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
// The kinds of object GetCurrentObject asks for.
///@{
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
///@}
// Set the colour of the text, or of the background behind it; answer the previous colour,
// or CLR_NONE for a stale context.
///@{
QZFW_API COLORREF SetTextColor(HDC dc, COLORREF colour);
QZFW_API COLORREF SetBkColor(HDC dc, COLORREF colour);
///@}
// Sets the background mode (TRANSPARENT or OPAQUE); the previous one, 0 for a stale context
// or another mode.
QZFW_API int SetBkMode(HDC dc, int mode);
// Fills the rectangle (right and bottom edges outside) with a solid brush; 0 on failure.
QZFW_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// Draws `length` bytes of GBK text with its top left corner at (x, y); FALSE on failure.
QZFW_API BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
// The width and height that `length` bytes of GBK text take in the selected font; FALSE on
// failure.
QZFW_API BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size);
// One pixel; CLR_INVALID (0xFFFFFFFF) outside the bitmap or without one.
QZFW_API COLORREF GetPixel(HDC dc, int x, int y);
