; Patch test of the point (310, 1): the 5x4 patch around it, found pixel for pixel.
; The patch: patch-exact-310-1.png, written by File > Save patch...
; Keep the patch beside the script.
; ImageSearch covers the picture's 1024x768 rectangle on the screen with no variation
; (*0) and gives the first place found, row by row from the top;
; the test passes where that is the patch's own place.
CoordMode "Pixel", "Screen"

; True when the first place found has the picked point, 2, 1 into the patch, at x, y.
PatchTest(x := 310, y := 1) {
    if !ImageSearch(&foundX, &foundY, 0, 0, 1023, 767, "*0 " A_ScriptDir "\patch-exact-310-1.png")
        return false
    return foundX + 2 = x && foundY + 1 = y
}

if PatchTest() {
    ; Place code here...
}
