; Strict test of the point (10, 20) at step 6: the point and its eight neighbours.
; PixelGetColor reads the screen as 0xRRGGBB; points outside the 1024x768 picture read as -1.
CoordMode "Pixel", "Screen"

PictureColor(x, y) {
    if (x < 0 || y < 0 || x >= 1024 || y >= 768)
        return -1
    return Integer(PixelGetColor(x, y))
}

PointTest(x := 10, y := 20) {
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

if PointTest() {
    ; Place code here...
}
