export { Icon, type IconProps } from './Icon';
export { ICON_PATHS, type IconName } from './icons';
export { Panel } from './Panel';
export { applyStoredTheme, isDark, useTheme } from './theme';
