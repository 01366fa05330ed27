; Strict test of the point (1510, 920) at step 6: the point and its eight neighbours.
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

PointTest(x, y) {
    sz := 6 ; size
    return PictureColor(x, y) = 0xFF0000
        && PictureColor(x - sz, y - sz) = 0x000000
        && PictureColor(x, y - sz) = 0xFF0000
        && PictureColor(x + sz, y - sz) = 0x00FF00
        && PictureColor(x - sz, y) = 0x0000FF
        && PictureColor(x + sz, y) = 0xFFFFFF
        && PictureColor(x - sz, y + sz) = 0x808080
        && PictureColor(x, y + sz) = 0xC0C0C0
        && PictureColor(x + sz, y + sz) = -1
}

if PointTest(Left + 10, Top + 20) {
    ; Place code here...
}
