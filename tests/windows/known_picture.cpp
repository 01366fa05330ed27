// A Win32 program of the tests that puts a known picture over the whole virtual screen,
// for the grab under wine: four quarters of their own colours, split at the middle of
// the screen, and one pixel of another colour at (17, 9). Once the picture is painted it
// writes the file named by its argument, then stays until it is ended.
//   hexopal-known-picture.exe READY-FILE
#include <windows.h>

#include <cstdio>

namespace {

const char* readyFile = nullptr;
bool announced = false;

void paint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const struct {
        RECT area;
        COLORREF colour;
    } quarters[] = {
        {{0, 0, width / 2, height / 2}, RGB(200, 30, 40)},
        {{width / 2, 0, width, height / 2}, RGB(30, 180, 60)},
        {{0, height / 2, width / 2, height}, RGB(40, 50, 220)},
        {{width / 2, height / 2, width, height}, RGB(240, 200, 20)},
        {{17, 9, 18, 10}, RGB(1, 2, 3)},
    };
    for (const auto& q : quarters) {
        HBRUSH brush = CreateSolidBrush(q.colour);
        FillRect(dc, &q.area, brush);
        DeleteObject(brush);
    }
    EndPaint(window, &ps);
    GdiFlush();
    if (!announced && readyFile) {
        announced = true;
        if (FILE* f = std::fopen(readyFile, "w")) {
            std::fprintf(f, "%d %d\n", width, height);
            std::fclose(f);
        }
    }
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, w, l);
    }
}

} // namespace

int main(int argc, char** argv)
{
    SetProcessDPIAware();
    readyFile = argc > 1 ? argv[1] : nullptr;
    WNDCLASSA type{};
    type.lpfnWndProc = windowProcedure;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "HexopalKnownPicture";
    type.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&type);
    HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, type.lpszClassName, "known picture", WS_POPUP,
                                  GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                  GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr,
                                  nullptr, type.hInstance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
