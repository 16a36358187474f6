#include "multiplayer/transport.h"

int netIsHost = 0;
int netInGame = 0;
int localPlayerIndex = 0;
int playerWaitsInLobby[4] = {};
char hostName[80] = "";
char hostAddressText[80] = "";
char playerNames[4][80] = {};

LRESULT GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
    case WM_QUIT:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
