#pragma once
// A project holding every object kind in each of its forms, for the initialiser tests: Screen1
// (RAM) has the twelve kinds in RAM and the nine constant forms, behind a group block; Screen2
// (static unless asked otherwise) holds a constant box and a check box, which stays in RAM. Some objects name event
// routines, some have no font array (none, or a font that was not converted) and one constant
// image has no picture.
#include "CodegenTestSupport.h"

#include "codegen/ConstInitialisers.h"
#include "codegen/ObjectsFile.h"
#include "codegen/ResourceInventory.h"

namespace pw::test {

inline void BuildAllKindsProject(TestProject& p, bool staticScreen = true)
{
    TMyScreen* s1 = p.AddScreen("Screen1");
    auto* button = p.Add<TDgrButton>(s1, "Button1", false, "OK");
    button->SetBounds(10, 20, 50, 30);
    button->SetTextAlign(_taLeft);
    button->OnClick = "Button1Click";
    auto* roundButton = p.Add<TDgrButtonRound>(s1, "ButtonRound1", false, "Round");
    roundButton->SetBounds(5, 60, 44, 18);
    roundButton->SetTextAlign(_taRight);
    roundButton->CornerRadius = 5;
    roundButton->PressColorEnabled = false;
    auto* label = p.Add<TDgrLabel>(s1, "Label1", false, "Hello");
    label->SetBounds(70, 2, 30, 12);
    label->SetFontColorCode(1);
    p.Add<TDgrImage>(s1, "Image1")->SetBounds(80, 30, 37, 31);
    auto* circle = p.Add<TDgrCircle>(s1, "Circle1");
    circle->SetBounds(3, 3, 7, 7);
    circle->Transparent = true;
    circle->OnPress = "CirclePress";
    auto* circleButton = p.Add<TDgrCircleButton>(s1, "CircleButton1", false, "C");
    circleButton->SetBounds(20, 40, 5, 5);
    auto* box = p.Add<TDgrBox>(s1, "Box1");
    box->SetBounds(0, 50, 20, 10);
    box->SetIsActive(false);
    auto* roundBox = p.Add<TDgrBoxRound>(s1, "BoxRound1");
    roundBox->SetBounds(30, 50, 20, 10);
    roundBox->OnDown = "BoxDown";
    auto* line = p.Add<TDgrLine>(s1, "Line1");
    line->SetFirstPoint({1, 2});
    line->SetSecondPoint({100, 60});
    auto* check = p.Add<TDgrCheckBox>(s1, "CheckBox1", false, "Check");
    check->SetBounds(60, 40, 40, 10);
    check->SetTextAlign(_taRight);
    check->OnClick = "CheckClick";
    auto* radio = p.Add<TDgrRadioButton>(s1, "RadioButton1", false, "Radio");
    radio->SetBounds(60, 52, 40, 10);
    radio->Checked = false;
    radio->SetTextAlign(_taCenter); // a centred radio button writes no TextAlign line
    auto* bar = p.Add<TDgrProgressBar>(s1, "ProgressBar1");
    bar->SetBounds(0, 0, 60, 8);
    bar->SetPosition(30);
    bar->SetTextAlign(_taLeft); // only a hand-edited project file holds this

    auto* cButton = p.Add<TDgrButton>(s1, "CButton1", true, "Go");
    cButton->SetBounds(11, 21, 51, 31);
    cButton->OnUp = "CButton1Up";
    cButton->OnPress = "CButton1Press";
    auto* cRoundButton = p.Add<TDgrButtonRound>(s1, "CButtonRound1", true, "R");
    cRoundButton->SetBounds(5, 80, 44, 18);
    p.Add<TDgrLabel>(s1, "CLabel1", true, "it's \"fine\"")->SetFontColorCode(2);
    p.Add<TDgrImage>(s1, "CImage1", true)->PicturePath.clear();
    auto* cCircle = p.Add<TDgrCircle>(s1, "CCircle1", true);
    cCircle->SetBounds(3, 3, 7, 7);
    cCircle->Transparent = true;
    p.Add<TDgrCircleButton>(s1, "CCircleButton1", true, "D")->SetBounds(20, 40, 5, 5);
    p.Add<TDgrBox>(s1, "CBox1", true)->SetBounds(0, 50, 20, 10);
    auto* cRoundBox = p.Add<TDgrBoxRound>(s1, "CBoxRound1", true);
    cRoundBox->SetBounds(30, 50, 20, 10);
    cRoundBox->OnClick = "BoxClick";
    auto* cLine = p.Add<TDgrLine>(s1, "CLine1", true);
    cLine->SetFirstPoint({1, 2});
    cLine->SetSecondPoint({100, 60});
    p.AddGroup(s1, {box, roundBox});

    TMyScreen* s2 = p.AddScreen("Screen2", staticScreen);
    p.Add<TDgrBox>(s2, "CBox2", true)->SetBounds(4, 4, 8, 8);
    p.Add<TDgrCheckBox>(s2, "CheckBox2", false, "On")->Transparent = true;

    // CirclePress is named by an object only: the handler list of a project can lag behind.
    p.Snapshot.Handlers = {"BoxClick", "BoxDown", "Button1Click", "CButton1Press", "CButton1Up", "CheckClick"};
}

// The generator state as the driver file sees it: the screen census taken, the pictures collected,
// the fonts converted (Tahoma10x11_Regular is the designer's default font; RadioButton1's font
// could not be converted, CLabel1 has no entry at all) and the constant initialisers installed.
inline void PrepareAllKinds(const TestProject& p, GeneratorState& g, const QString& outputFolder = QString())
{
    p.Prepare(g, outputFolder);
    TakeScreenCensus(g);
    CollectProjectImages(g);
    g.FontUsageList = {
        "Button1,Tahoma10x11_Regular",      "ButtonRound1,Verdana12x13_Bold", "Label1,Tahoma10x11_Regular",
        "CircleButton1,Verdana12x13_Bold",  "CheckBox1,Tahoma10x11_Regular",  "RadioButton1,Tahoma,8,",
        "ProgressBar1,Tahoma10x11_Regular", "CButton1,Verdana12x13_Bold",     "CButtonRound1, Tahoma10x11_Regular ",
        "CCircleButton1,Verdana12x13_Bold", "CheckBox2,Verdana12x13_Bold",
    };
    InstallConstInitialisers(g);
}

} // namespace pw::test
