; Strict test of the point (1510, 920) at step 6 within tolerance 16: the point and its eight neighbours.
; PixelGetColor reads the screen as 0xRRGGBB; points outside the 400x300 picture read as -1.
; The picture lies at Left, Top; where it is shown elsewhere (the saved picture opened
; full screen: 0, 0), set Left, Top there.
CoordMode "Pixel", "Screen"
Left := 1500, Top := 900 ; the screen point of the picture's top-left pixel

PictureColor(x, y) {
    if (x < Left || y < Top || x >= Left + 400 || y >= Top + 300)
        return -1
    return Integer(PixelGetColor(x, y))
}

; True when red, green and blue each differ by at most the tolerance; -1 matches only -1.
Near(colour, wanted, tolerance) {
    if (colour < 0 || wanted < 0)
        return colour = wanted
    loop 3 {
        shift := 8 * (A_Index - 1)
        if Abs(((colour >> shift) & 0xFF) - ((wanted >> shift) & 0xFF)) > tolerance
            return false
    }
    return true
}

PointTest(x, y, tolerance := 16) {
    sz := 6 ; size
    return Near(PictureColor(x, y), 0xFF0000, tolerance)
        && Near(PictureColor(x - sz, y - sz), 0x000000, tolerance)
        && Near(PictureColor(x, y - sz), 0xFF0000, tolerance)
        && Near(PictureColor(x + sz, y - sz), 0x00FF00, tolerance)
        && Near(PictureColor(x - sz, y), 0x0000FF, tolerance)
        && Near(PictureColor(x + sz, y), 0xFFFFFF, tolerance)
        && Near(PictureColor(x - sz, y + sz), 0x808080, tolerance)
        && Near(PictureColor(x, y + sz), 0xC0C0C0, tolerance)
        && Near(PictureColor(x + sz, y + sz), -1, tolerance)
}

if PointTest(Left + 10, Top + 20) {
    ; Place code here...
}
