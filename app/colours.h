#pragma once

namespace lirovan::colours {

inline constexpr char BG[] = "#111111";         // window and frames
inline constexpr char CARD[] = "#1f1f1f";       // control panel and text panes
inline constexpr char FIELD[] = "#333333";      // entry fields, secondary buttons
inline constexpr char FG[] = "#f5f5f5";         // normal text
inline constexpr char MUTED[] = "#bdbdbd";      // subtitle and language label
inline constexpr char GOLD[] = "#d4af37";       // primary buttons, headings, page headers
inline constexpr char GOLD_HOVER[] = "#f2d675"; // primary buttons under the pointer
inline constexpr char PRIMARY_TEXT[] = "#111111";
inline constexpr char SECONDARY_HOVER[] = "#4a4a4a";
inline constexpr char WARNING[] = "#ff9f43";  // lines too long for the display
inline constexpr char LEFT_OUT[] = "#8c8c8c"; // source lines that do not reach the keyboard

} // namespace lirovan::colours
