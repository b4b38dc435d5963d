#pragma once
// The small projects of the golden files.
#include "CodegenTestSupport.h"

namespace pw::test {

// Screen1 (RAM screen): a group of Button1 and Box1 ahead of the objects, a constant label with
// quotes in its caption, a constant line, a check box, a progress bar, a constant round button and
// an image. Screen2 (static): a constant button, a circle, a radio button, a constant circle
// button and a rounded box. Screen3: static and empty. Two event routines.
inline void BuildMixedProject(TestProject& p)
{
    TMyScreen* s1 = p.AddScreen("Screen1");
    auto* button = p.Add<TDgrButton>(s1, "Button1", false, "OK");
    p.Add<TDgrLabel>(s1, "Label1", true, "it's \"fine\"?");
    auto* box = p.Add<TDgrBox>(s1, "Box1");
    p.Add<TDgrLine>(s1, "Line1", true);
    p.Add<TDgrCheckBox>(s1, "CheckBox1", false, "Check");
    p.Add<TDgrProgressBar>(s1, "ProgressBar1");
    auto* round = p.Add<TDgrButtonRound>(s1, "ButtonRound1", true, "Round");
    round->SetMaxLength(10);
    p.Add<TDgrImage>(s1, "Image1");
    p.AddGroup(s1, {button, box});

    TMyScreen* s2 = p.AddScreen("Screen2", true);
    p.Add<TDgrButton>(s2, "Button2", true, "Go");
    p.Add<TDgrCircle>(s2, "Circle1");
    auto* radio = p.Add<TDgrRadioButton>(s2, "RadioButton1", false, "Radio");
    radio->SetMaxLength(2); // shorter than its caption
    p.Add<TDgrCircleButton>(s2, "CircleButton1", true, "C");
    p.Add<TDgrBoxRound>(s2, "BoxRound1");

    p.AddScreen("Screen3", true);
    p.Snapshot.Handlers = {"Button1Click", "Button2Up"};
}

// Two RAM screens: screens are passed by pointer.
inline void BuildPointerProject(TestProject& p)
{
    TMyScreen* s1 = p.AddScreen("Screen1");
    p.Add<TDgrButton>(s1, "Button1", false, "");
    p.Add<TDgrLabel>(s1, "Label1", true, "Hello");
    p.Add<TDgrBox>(s1, "Box1", true);
    TMyScreen* s2 = p.AddScreen("Main");
    p.Add<TDgrCircle>(s2, "Circle1");
    p.Add<TDgrLine>(s2, "Line1");
    p.Add<TDgrProgressBar>(s2, "ProgressBar1")->SetShowPercentage(false);
    p.Snapshot.Handlers = {"Button1Down"};
}

} // namespace pw::test
