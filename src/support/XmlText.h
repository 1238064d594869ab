// Text put into XML written by this system (a companion file, an SVG's text layer): the five
// characters XML gives a meaning escaped as entities, where &apos; is not needed.
#pragma once

#include <string>

// The text with &, <, > and " written as &amp;, &lt;, &gt; and &quot;; every other byte kept.
std::string XmlEscaped(const std::string &text);
