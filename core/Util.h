#pragma once
// UI image functions: the grey look of images and buttons, pictures loaded into images, and
// the money text of the red-packet screens.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

class Util {
public:
    static constexpr const char* PNG_EX_NAME = ".png";
    static constexpr const char* SVG_EX_NAME = ".svg";

    // The shared grey material, made on first use.
    static std::shared_ptr<const engine::Material> GetGrayMat();
    static void SetUIGray(engine::Image* img);
    // Removes any custom material from the image.
    static void Recovery(engine::Image* img);
    // Grey and not accepting input, or back to normal.
    static void SetButtonGray(engine::Button* btn, bool flag);
    // Shows the picture resource `path` in the image; a missing picture is logged and the
    // image keeps what it showed.
    static void RestImg(engine::Image* img, std::string_view path);
    // The red-packet money text of an amount in points (10000 points to one unit).
    static std::string SetRmbFormat(int num);

private:
    static inline std::shared_ptr<const engine::Material> grayMat;
};
