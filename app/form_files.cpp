// "Open image..." and "Save image...".
#include "tform1.h"

void TForm1::ActionOpenExecute() {}

void TForm1::ActionSaveExecute() {}

PictureDialog* TForm1::OpenPictureDialog1() { return nullptr; }

PictureDialog* TForm1::SavePictureDialog1() { return nullptr; }
