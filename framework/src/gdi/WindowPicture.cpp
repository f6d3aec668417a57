// Painting windows into memory: BeginPaint and EndPaint, and pictures of windows.
#include "fw/WindowPicture.h"

#include <algorithm>

#include "DeviceContext.h"
#include "windows/Display.h"

namespace fw {

namespace {

// A memory context with a new white bitmap of the window's client size selected.
HDC clientContext(HWND window)
{
    // The client rectangle starts at 0,0, so its right and bottom are the bitmap's width and
    // height.
    RECT client{};
    if (!GetClientRect(window, &client) || IsRectEmpty(&client)) return nullptr;
    HBITMAP bitmap = newBitmap(client.right, client.bottom);
    Bitmap* pixels = findBitmap(bitmap);
    // 0xFFFFFF is white in the bitmap's 0xXXRRGGBB layout.
    std::fill(pixels->pixels.begin(), pixels->pixels.end(), 0xFFFFFFu);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    return dc;
}

void releaseContext(HDC dc)
{
    DeviceContext* context = findDeviceContext(dc);
    if (context == nullptr) return;
    // The bitmap selected in the context is deleted together with it, so a context from
    // clientContext frees its pixels here.
    DeleteObject(context->bitmap);
    DeleteDC(dc);
}

}  // namespace

}  // namespace fw

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    if (paint == nullptr || !IsWindow(window)) return nullptr;
    *paint = PAINTSTRUCT{};
    paint->hdc = fw::clientContext(window);
    // A window with an empty client area still gets a context, one with no new bitmap selected.
    if (paint->hdc == nullptr) paint->hdc = CreateCompatibleDC(nullptr);
    if (QzUpdateNeedsErase(window)) {
        // fErase is set when the window's handler returns 0, meaning the background was not
        // erased.
        paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    }
    // The update rectangle is read before ValidateRect empties the update region.
    GetUpdateRect(window, &paint->rcPaint, FALSE);
    ValidateRect(window, nullptr);
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (paint == nullptr) return FALSE;
    fw::displayPresent(window, paint->hdc, paint->rcPaint);
    fw::releaseContext(paint->hdc);
    return TRUE;
}

HBITMAP QzRenderWindow(HWND window)
{
    HDC dc = fw::clientContext(window);
    if (dc == nullptr) return nullptr;
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    HBITMAP picture = GetCurrentObject(dc, OBJ_BITMAP);
    // Only the context is deleted; the bitmap passes to the caller, who frees it with
    // DeleteObject.
    DeleteDC(dc);
    return picture;
}

BOOL QzSaveBitmapPng(HBITMAP bitmap, LPCSTR path)
{
    fw::Bitmap* pixels = fw::findBitmap(bitmap);
    if (pixels == nullptr || path == nullptr) return FALSE;
    // The surface wraps the pixel vector without copying. Cairo's RGB24 also ignores the top byte
    // of each 32-bit pixel, and each row is width*4 bytes.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels->pixels.data()), CAIRO_FORMAT_RGB24,
                                            pixels->width, pixels->height, pixels->width * 4);
    cairo_status_t status = cairo_surface_write_to_png(surface, path);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS;
}
