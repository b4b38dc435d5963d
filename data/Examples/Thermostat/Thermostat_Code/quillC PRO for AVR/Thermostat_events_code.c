#include "Thermostat_objects.h"
#include "Thermostat_resources.h"

//--------------------- User code ---------------------//
// The target temperature, shown in the caption "Set to 21 C" of TargetLabel.
char target_temperature = 21;

void ChangeTargetTemperature(char step) {
  if (target_temperature + step < TemperatureBar.Min || target_temperature + step > TemperatureBar.Max)
    return;
  target_temperature += step;
  TargetLabel_Caption[7] = '0' + target_temperature / 10;
  TargetLabel_Caption[8] = '0' + target_temperature % 10;
  DrawScreen(&Home);
}

// One mode at a time: the radio button pressed is checked, the others are cleared.
void SelectMode(TRadioButton *mode) {
  ComfortRadio.Checked = mode == &ComfortRadio;
  EcoRadio.Checked = mode == &EcoRadio;
  FrostRadio.Checked = mode == &FrostRadio;
  DrawRadioButton(&ComfortRadio);
  DrawRadioButton(&EcoRadio);
  DrawRadioButton(&FrostRadio);
}

//----------------- End of User code ------------------//

// Event Handlers
void BackButtonClick() {
  DrawScreen(&Home);
}

void ComfortRadioClick() {
  SelectMode(&ComfortRadio);
}

void DownButtonClick() {
  ChangeTargetTemperature(-1);
}

void EcoRadioClick() {
  SelectMode(&EcoRadio);
}

void FrostRadioClick() {
  SelectMode(&FrostRadio);
}

void ModeButtonDown() {
  // The button shows itself pressed; the screen changes when the pen leaves it.
}

void ModeButtonUp() {
  DrawScreen(&Mode);
}

void UpButtonClick() {
  ChangeTargetTemperature(1);
}
