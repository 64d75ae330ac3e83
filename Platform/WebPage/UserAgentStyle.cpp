/*
 * Returns one constant CSS text that gives elements their default display, margins, fonts and
 * borders. Most sizes are in em, so they follow the element's own font size: with 16 px text an h1
 * comes out at 32 px and its 0.67em margins at 21.44 px. Nothing is computed or allocated here.
 */
#include "Platform/WebPage/UserAgentStyle.h"

namespace webpage
{
// The result points at a string literal, so it stays valid for the whole run, and callers must not
// free it.
const char* UserAgentStyleSheet()
{
    // Everything between the delimiters reaches the CSS parser as it stands, so a note in there
    // has to be a CSS comment. Nested lists lose their margins because "ul ul" is more specific
    // than "ul", not because it comes later. The "pre code" rule resets to 1em because em sizes
    // multiply: 16 px gives 13 in pre, and a second 0.8125 would give about 10.6.
    return R"CSS(
html { display: block; }
head, script, style, title, meta, link, base, template, noscript, iframe, frame, frameset, param, datalist,
input[type=hidden] { display: none; }
body { display: block; margin: 8px; }
address, article, aside, blockquote, center, details, dialog, dir, div, dl, dt, dd, fieldset, figcaption, figure,
footer, form, header, hgroup, hr, legend, main, menu, nav, ol, p, pre, section, summary, ul { display: block; }
p, dl, pre, ul, ol, menu, dir { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin: 1em 40px; }
dd { margin-left: 40px; }
h1, h2, h3, h4, h5, h6 { display: block; font-weight: bold; }
h1 { font-size: 2em; margin: 0.67em 0; }
h2 { font-size: 1.5em; margin: 0.83em 0; }
h3 { font-size: 1.17em; margin: 1em 0; }
h4 { font-size: 1em; margin: 1.33em 0; }
h5 { font-size: 0.83em; margin: 1.67em 0; }
h6 { font-size: 0.67em; margin: 2.33em 0; }
ul, menu, dir { list-style-type: disc; padding-left: 40px; }
ol { list-style-type: decimal; padding-left: 40px; }
ul ul, ol ul { list-style-type: circle; }
ul ul ul, ol ul ul, ul ol ul { list-style-type: square; }
ul ul, ol ol, ul ol, ol ul { margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
/* litehtml ends a line at a break only when it is placed as a box of the line. */
br { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
colgroup { display: table-column-group; }
col { display: table-column; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { font-weight: bold; text-align: center; }
a[href] { color: #0000ee; text-decoration: underline; cursor: pointer; }
b, strong { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
/* A browser's monospace text is 13 px where its other text is 16. */
code, kbd, samp, tt, pre { font-family: monospace; font-size: 0.8125em; }
pre code, pre kbd, pre samp, pre tt { font-size: 1em; }
pre { white-space: pre; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
center { text-align: center; }
hr { border-style: inset; border-width: 1px; color: gray; margin: 0.5em auto; }
img { display: inline-block; }
button, input, select, textarea { display: inline-block; }
button { border: 2px outset #dddddd; background-color: #dddddd; padding: 1px 6px; }
input, select, textarea { border: 1px solid #767676; padding: 1px 2px; }
)CSS";
}
}  // namespace webpage
