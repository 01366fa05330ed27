// The colour tools: search, colour box, colour dialog, named colours, fill.
#include "tform1.h"

void TForm1::Button3Click() {}
void TForm1::Button4Click() {}
void TForm1::Button5Click() {}
void TForm1::Button6Click() {}
void TForm1::Button7Click() {}
void TForm1::Button8Click() {}
void TForm1::BitBtn12Click() {}
void TForm1::ListBox_def_colorsClick() {}
ColourDialog* TForm1::ColorDialog1() { return nullptr; }
