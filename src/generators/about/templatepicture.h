// The chooser's pictures of the About templates, drawn from the templates themselves.
#pragma once

#include "about_template.h"

#include <QImage>
#include <QSize>

namespace zandle::generators::about {

// A miniature of a template's form: its back colour inside a small caption
// bar, its labels in their colours and fonts, its lines and buttons, all at
// their places scaled to the picture. It paints nothing but what the
// template holds, so every picture shows the layout it stands for.
class TemplatePicture
{
public:
    static constexpr QSize pictureSize{150, 200};

    void setTemplate(const AboutTemplate &aboutTemplate) { m_template = aboutTemplate; }
    void setSize(QSize size) { m_size = size; }

    QImage render() const;

private:
    AboutTemplate m_template;
    QSize m_size = pictureSize;
};

} // namespace zandle::generators::about
