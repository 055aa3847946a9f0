// Every test file: the testing library's own waits (findBy…, waitFor) are as
// patient as the explicit ones.
import { configure } from '@testing-library/dom';
import { patient } from './waits';

configure({ asyncUtilTimeout: patient.timeout });
