"""A stand-in for pyautogui in the tests of the generated pixel tests.

pyautogui itself reads the real screen. Here the screen is a Pillow image that the
test gives, and pixelMatchesColor behaves as pyautogui documents it: True when each of
red, green and blue of the pixel at (x, y) lies within the tolerance of the expected
colour. A read off the screen fails, as it would on a real one.
"""

_screen = None


def use_screen(image):
    """Makes the image the screen that the functions below read."""
    global _screen
    _screen = image.convert("RGB")


def pixel(x, y):
    if not (0 <= x < _screen.width and 0 <= y < _screen.height):
        raise ValueError("(%d, %d) lies off the %dx%d screen" % (x, y, _screen.width, _screen.height))
    return _screen.getpixel((x, y))


def pixelMatchesColor(x, y, expectedRGBColor, tolerance=0):
    r, g, b = pixel(x, y)
    exR, exG, exB = expectedRGBColor[:3]
    return abs(r - exR) <= tolerance and abs(g - exG) <= tolerance and abs(b - exB) <= tolerance
