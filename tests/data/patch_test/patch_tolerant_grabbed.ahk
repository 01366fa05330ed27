; Patch test of the point (1810, 901): the 5x4 patch around it, found with red, green and blue each within 8.
; The patch: patch-tolerant-1810-901.png, written by File > Save patch...
; Keep the patch beside the script.
; The picture lies at Left, Top; where it is shown elsewhere (the saved picture
; opened full screen: 0, 0), set Left, Top there.
; ImageSearch covers the picture's 400x300 rectangle on the screen with 8 shades of
; variation (*8) and gives the first place found, row by row from the top;
; the test passes where that is the patch's own place.
CoordMode "Pixel", "Screen"
Left := 1500, Top := 900 ; the screen point of the picture's top-left pixel

; True when the first place found has the picked point, 2, 1 into the patch, at x, y.
PatchTest(x, y) {
    if !ImageSearch(&foundX, &foundY, Left, Top, Left + 399, Top + 299, "*8 " A_ScriptDir "\patch-tolerant-1810-901.png")
        return false
    return foundX + 2 = x && foundY + 1 = y
}

if PatchTest(Left + 310, Top + 1) {
    ; Place code here...
}
