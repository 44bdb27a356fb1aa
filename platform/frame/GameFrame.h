// Everything a client includes of the table frame.
#pragma once

#include "platform/frame/GameFrameApp.h"
#include "platform/frame/GameFrameDlg.h"
#include "platform/frame/GameFrameView.h"
#include "platform/frame/GlobalFrame.h"
#include "platform/skin/Skin.h"
