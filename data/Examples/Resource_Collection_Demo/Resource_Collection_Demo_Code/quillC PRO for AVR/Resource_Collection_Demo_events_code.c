#include "Resource_Collection_Demo_objects.h"
#include "Resource_Collection_Demo_resources.h"

//--------------------- User code ---------------------//
// Bell_bmp and the bold 12-point Tahoma come from the resource collection (Options > Resource
// Collection): no object uses them, this code draws them inside ShowFrame.
void ClearFrame() {
  Glcd_Box(ShowFrame.Left + 1, ShowFrame.Top + 1, ShowFrame.Left + ShowFrame.Width - 2,
           ShowFrame.Top + ShowFrame.Height - 2, _clClear);
}

//----------------- End of User code ------------------//

// Event Handlers
void PictureButtonClick() {
  ClearFrame();
  Glcd_PartialImage(52, 19, 24, 24, 24, 24, Bell_bmp);
}

void TextButtonClick() {
  ClearFrame();
  Glcd_Set_Font_Adv(Tahoma16x19_Bold, _clDraw, _GLCD_HORIZONTAL);
  Glcd_Write_Text_Adv("HELLO", 30, 22);
}
