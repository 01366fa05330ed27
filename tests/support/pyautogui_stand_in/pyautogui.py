"""A stand-in for pyautogui in the tests of the generated pixel and patch tests.

pyautogui itself reads the real screen. Here the screen is a Pillow image: the one that
the test gives to use_screen, or else the picture file that the environment variable
HEXOPAL_SCREEN names. The functions behave as pyautogui and pyscreeze document them:

- pixelMatchesColor: True when each of red, green and blue of the pixel at (x, y) lies
  within the tolerance of the expected colour. A read off the screen fails, as it would on
  a real one.
- screenshot: the whole screen as a Pillow image.
- locateOnScreen(image, region=(left, top, width, height), confidence=...): the first
  place where the image is found in the region, row by row from the top, as a Box of
  screen coordinates; ImageNotFoundException where there is none. With confidence, a
  place is found where OpenCV's matchTemplate(TM_CCOEFF_NORMED) on the colour pictures
  scores above it (NotImplementedError without OpenCV); without it, where every pixel
  is equal, as pyscreeze searches where OpenCV is not installed.
"""

import collections
import os

from PIL import Image

Box = collections.namedtuple("Box", "left top width height")

_screen = None


class ImageNotFoundException(Exception):
    pass


def use_screen(image):
    """Makes the image the screen that the functions below read."""
    global _screen
    _screen = image.convert("RGB")


def screenshot():
    if _screen is not None:
        return _screen
    with Image.open(os.environ["HEXOPAL_SCREEN"]) as image:
        return image.convert("RGB")


def pixel(x, y):
    if not (0 <= x < _screen.width and 0 <= y < _screen.height):
        raise ValueError("(%d, %d) lies off the %dx%d screen" % (x, y, _screen.width, _screen.height))
    return _screen.getpixel((x, y))


def pixelMatchesColor(x, y, expectedRGBColor, tolerance=0):
    r, g, b = pixel(x, y)
    exR, exG, exB = expectedRGBColor[:3]
    return abs(r - exR) <= tolerance and abs(g - exG) <= tolerance and abs(b - exB) <= tolerance


def _first_equal(needle, haystack):
    """The first place, row by row, where every pixel of the needle is equal; None if none."""
    w, h = needle.size
    rows = [needle.crop((0, y, w, y + 1)).tobytes() for y in range(h)]
    stride = 3 * haystack.width
    data = haystack.tobytes()
    for top in range(haystack.height - h + 1):
        for left in range(haystack.width - w + 1):
            if all(data[(top + y) * stride + 3 * left:(top + y) * stride + 3 * (left + w)] == rows[y]
                   for y in range(h)):
                return left, top
    return None


def _first_above(needle_file, haystack, confidence):
    """The first place, row by row, whose TM_CCOEFF_NORMED score is above the confidence."""
    try:
        import cv2
        import numpy
    except ImportError:
        raise NotImplementedError("The confidence keyword argument is only available if OpenCV is installed.")
    needle = cv2.imread(needle_file, cv2.IMREAD_COLOR)
    scores = cv2.matchTemplate(numpy.array(haystack)[:, :, ::-1].copy(), needle, cv2.TM_CCOEFF_NORMED)
    found = numpy.argwhere(scores > confidence)
    return None if len(found) == 0 else (int(found[0][1]), int(found[0][0]))


def locateOnScreen(image, minSearchTime=0, region=None, confidence=None):
    screen = screenshot()
    left, top, width, height = region if region is not None else (0, 0, screen.width, screen.height)
    haystack = screen.crop((left, top, left + width, top + height))
    with Image.open(image) as needle:
        needle = needle.convert("RGB")
    if needle.width > haystack.width or needle.height > haystack.height:
        raise ValueError("needle dimension(s) exceed the haystack image or region dimensions")
    if confidence is None:
        place = _first_equal(needle, haystack)
    else:
        place = _first_above(image, haystack, float(confidence))
    if place is None:
        raise ImageNotFoundException("Could not locate the image")
    return Box(left + place[0], top + place[1], needle.width, needle.height)
