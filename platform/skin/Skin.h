// Everything of the skin library in one include.
#pragma once

#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinControls.h"
#include "platform/skin/SkinDialog.h"
#include "platform/skin/SkinImage.h"
