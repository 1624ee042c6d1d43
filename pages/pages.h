// The wizard's pages, created by number through the frame's page switch.
#pragma once
#include <windows.h>

extern HWND step1Window, step2Window, step4Window, step6Window, step7Window, step8Window, stepErrorWindow;
extern HBITMAP setupBitmap;
extern HBITMAP usageBitmap;

HWND CreateStep1Window(HWND frame);
HWND CreateStep2Window(HWND frame);
HWND CreateStep4Window(HWND frame);
HWND CreateStep6Window(HWND frame);
HWND CreateStep7Window(HWND frame);
HWND CreateStep8Window(HWND frame);
HWND CreateStepErrorWindow(HWND frame, const char* message);

LRESULT CALLBACK Step1WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK Step2WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK Step4WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK Step6WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK Step7WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK Step8WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StepErrorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
