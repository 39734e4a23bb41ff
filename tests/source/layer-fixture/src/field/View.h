#pragma once
void ShowView();       // defined here
void PlayScene();      // by the events, beside the field
void OpenCamp();       // up, listed
int SaveCount();       // up, not listed
void Hidden();         // defined above only in an anonymous namespace
namespace view {
int Depth(int n = {});  // up, not listed
}
