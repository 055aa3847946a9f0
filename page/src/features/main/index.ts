export { MainArea } from './MainArea';
export { AutoFitText } from './AutoFitText';
export { ProcessingAnimation } from './ProcessingAnimation';
