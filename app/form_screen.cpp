// "Copy Screen" and "Test - FOR".
#include "tform1.h"

void TForm1::Button1Click() {}

void TForm1::Button2Click() {}
